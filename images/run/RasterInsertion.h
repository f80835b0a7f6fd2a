// The end of a creation run: the layered image exported into the chosen
// raster format, put into model space as a raster image over the plot
// window, and the world file written beside the raster.
#pragma once

#include <string>

#include "images/PictureMakerSettings.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point2d.h"

class AcDbEntity;

namespace ov::images {

struct PictureMakerState;

// Exports "<base>.<rasterType>" with the program, inserts it over the window
// (lowerLeft, upperRight in world coordinates) on the layer and writes
// "<base>.<worldExtension>". On return the corners hold the image's extents.
// What earlier steps added stays when a later one fails. The draw order
// changes in the host's resources the state kept.
bool insertRasterImage(PictureMakerState& state, Program program, const std::string& base,
                       const std::string& rasterType, const std::string& worldExtension,
                       AcGePoint2d& lowerLeft, AcGePoint2d& upperRight, const std::string& layer,
                       bool background, bool frame, bool transparency);

// A loaded definition of the file in the image dictionary, under the name
// when it is free, else under the name the host suggests for the path.
bool createImageDefinition(AcDbObjectId& definitionId, const std::string& name, const std::string& path);
// A raster image of the definition on the layer, in model space.
bool createRasterImage(AcDbObjectId& imageId, AcDbObjectId definitionId, const std::string& layer);
// The reactor that ties the image to its definition (notifications off
// meanwhile, on again afterwards).
bool attachImageReactor(AcDbObjectId& reactorId, AcDbObjectId definitionId, AcDbObjectId imageId);
// Scales the image (one unit per pixel at the origin) so that it covers the
// window, and moves it onto the window's lower-left corner. False for an
// empty window or image.
bool placeImage(AcDbObjectId imageId, const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight,
                double& scale);
void setImageTransparency(AcDbObjectId imageId, bool transparent);
// "_.DRAWORDER" with the image and "_b".
bool sendToBack(AcDbObjectId imageId);
bool getEntityExtents(AcDbObjectId entityId, AcGePoint2d& minimum, AcGePoint2d& maximum);
// Appends the entity to the working database's model space (closed after).
bool appendToModelSpace(AcDbEntity* entity, AcDbObjectId& id);

}  // namespace ov::images
