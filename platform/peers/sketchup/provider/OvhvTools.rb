# OV·HORTAVO Bridge for SketchUp: registers the bridge with SketchUp.
require 'OvhvTools/Bridge'
