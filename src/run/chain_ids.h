// Pages whose Id Tarvo already has from one of its own resource files.
//
// Tarvo looks a page up through its chain of resource files, the additional ones of
// qx-res.cfg (the one listed last first) and QX.RES last, and shows the first page of an Id
// it finds: a page of this run under an Id that another help set, or Tarvo itself, already
// uses is either hidden or hides the other one.
#pragma once

struct Run;

// Warns, once per page in list order, of every page whose Id a file of the lookup chain holds,
// naming the first such file in search order. The output file is never looked at, nor are the
// generated pages. The additional files are opened for this look alone and closed again;
// one that cannot be opened is passed over silently. Without QX.RES nothing is looked at.
void reportChainIdConflicts(Run& run);
