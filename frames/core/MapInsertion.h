// The frame dialog's insert operation of the map tab: the template's
// layout made current, the viewport placed with the viewport jig, turned and
// zoomed to show exactly the map area, the map frame drawn, every entity in
// one anonymous group of OVAX_MAP_DICT.
#pragma once

class CKartenRahmenData;
class IFrameDialogHost;
class cFrameDocCntx;

// askKeep 1: a preview that the user may keep. Nothing is drawn when the
// template has no layout name (error box).
void InsertMap(IFrameDialogHost& dialog, cFrameDocCntx& context, CKartenRahmenData& map, int askKeep);
