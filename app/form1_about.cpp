// The about button.
#include "form1.h"

void TForm1::Button3Click() {}
