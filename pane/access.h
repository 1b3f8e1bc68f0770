// What screen readers see of a pane.
#pragma once

namespace pane {

// Makes TextPane answer as a read-only multi-line text; once per program is enough.
void installAccessibility();

}  // namespace pane
