// What a frame record must hold to be shown and drawn: every length, offset
// and coordinate finite and within what the host can spell and draw, scales
// above 0, flags 0 or 1, colours the host knows and texts without control
// characters. The readers of settings, template files and the drawing's
// templates take nothing else, so a damaged value never reaches a row or
// the drawing.
#pragma once

#include <initializer_list>
#include <string>

#include "frames/core/KartenRahmenData.h"
#include "frames/core/VeroduduvuData.h"

namespace ov::frames {

// Beyond this a length no longer has a text of the host's length in every
// unit mode (feet and inches count sixteenths of an inch exactly).
inline constexpr double kMaxFrameLength = 1e10;

// A length, offset, angle or coordinate: finite and at most kMaxFrameLength
// either way.
bool isFrameLength(double value);
// A scale or factor: above 0 and at most kMaxFrameLength.
bool isFrameFactor(double value);

// Whether each value is a frame length.
bool allFrameLengths(std::initializer_list<double> values);
// A distance or a size, which cannot lie before its start: 0 up to
// kMaxFrameLength. The rows take the same range as the settings.
bool isFrameDistance(double value);
bool allFrameDistances(std::initializer_list<double> values);
// The scale of a title block or a north arrow: a millionth to a million.
inline constexpr double kLeastBlockScale = 1e-6;
inline constexpr double kMostBlockScale = 1e6;
bool isBlockScale(double value);
// The map's coordinate texts are at least a thousandth of a unit high.
inline constexpr double kLeastTextHeight = 0.001;
bool isTextHeight(double value);

bool isSound(const CPoint2D& point);
bool isSound(const CColorData& color);
bool isSound(const CPaperSize& sheet);
bool isSound(const COffsetInnen& border);
bool isSound(const CFaltMarkenData& marks);
bool isSound(const CPlankopfData& block);
bool isSound(const CNordPfeilData& arrow);
bool isSound(const CMapCornerData& area);
bool isSound(const CVeroduduvuData& plan);
bool isSound(const CKartenRahmenData& map);

}  // namespace ov::frames
