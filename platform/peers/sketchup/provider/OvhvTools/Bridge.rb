# OV·HORTAVO Bridge for SketchUp: writes the model back for the waiting
# exchange dialog and tells it so.
