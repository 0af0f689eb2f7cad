/*
 * Gives the cut command its id; its behaviour is inline in the header.
 */
#include "Commands/CmdCut.h"

CmdCut::CmdCut() : vexa::CommandBase(L"zmCutCmd", false) {}
