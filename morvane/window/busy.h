#pragma once
// The start of the deformer's busy marker, and what busy means.

class QTimer;

namespace morvane {

// Arms a timer; arming one that is armed already changes nothing.
void ArmTimer(QTimer& timer);

// Marks the deformer busy: the poll timer off, then the application-start
// cursor over every window of the program.
void BeginBusy(QTimer& fileDemon);

// The deformer is busy exactly while the application-start cursor shows.
bool IsBusy();

}  // namespace morvane
