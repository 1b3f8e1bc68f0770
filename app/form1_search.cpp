// Simple search and the word-wrap preview.
#include "form1.h"

void TForm1::ALEdit1ButtonClick() {}
void TForm1::Edit1KeyDown(int&, Qt::KeyboardModifiers) {}
void TForm1::CheckBox8Click() {}
