// The frame dialog's insert operation of the plan tab: makes the template's
// layout current (creating it when missing), draws the frame from the
// document's current plan template, and makes the earlier layout current
// again.
#pragma once

class IFrameDialogHost;
class cFrameDocCntx;

// askKeep 1: a preview that the user may keep. Nothing is drawn when the
// template has no layout name (error box).
void InsertPlanFrame(IFrameDialogHost& dialog, cFrameDocCntx& context, int askKeep);
