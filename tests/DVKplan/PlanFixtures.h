// Filled planning objects and archive round trips shared by the DVKplan tests.
#pragma once

#include "MoridokouCheck.h"
#include "Taisakukou.h"

#include "Archive.h"

#include <QtCore/QByteArray>

#include <functional>

QByteArray StoreBytes(const std::function<void(CArchive&)>& write);
void LoadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read);

// Objects whose every saved member differs from its default; seed varies the values.
void FillTansuiData(CTansuiData& d, int seed);
void FillTaisakukou(CTaisakukou& t, int seed);
// The Newmark run and the residential-land centre inputs (layout 6 of the container).
void FillNewmarkRunAndCentres(CTaisakukou& t, int seed);
// The anchor option's check of mode 21 with two steps, the second current.
void FillAncOption(CAncOptionDriver& d, int seed);
// Only the members the container saved before it carried the countermeasure blocks.
void FillTaisakukouFirstLayout(CTaisakukou& t, int seed);
// Every countermeasure block, with a null row in each result list.
void FillPlanBlocks(SPlanBlocks& b, int seed);
void FillCheckSet(CMoridokouCheckDataSet& s, int seed);
