// The add-in's entry points, called by the host's add-in manager.
#pragma once

extern "C" {
void InitializeAddin();
void UnInitializeAddin();
}
