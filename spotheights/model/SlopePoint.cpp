/*
 * Keeps a spot-height point in memory in step with its block reference, its height and name
 * attributes and its flat copy in the drawing. The block names and text styles sit in one global
 * definition, which must be set before points are drawn; the block ids are shared between it and
 * the settings. A move enters through applyPosition, which checks the place, asks about a merge,
 * redraws, then merges with a point or splits a connection there, and redraws again. Merging
 * rewires the links of both points before anything is destroyed.
 */
#include "spotheights/model/SlopePoint.h"

#include <algorithm>

#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/Text.h"
#include "platform/win/CodePage.h"
#include "platform/win/MessageBox.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/Reactors.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"
#include "spotheights/model/XDataStorage.h"

// Shared by every point. Styles 0 and 1 serve the height and the name; with more than two styles,
// those from index 2 on serve the fixed block.
PointBlockDefinition g_pointBlockDefinition;

namespace {

// The attribute definition a point block carries for one style.
AcDbAttributeDefinition* newAttributeDefinition(const PointAttributeStyle& style) {
  auto* definition = new AcDbAttributeDefinition;
  definition->setHorizontalMode(AcDb::kTextLeft);
  definition->setVerticalMode(AcDb::kTextBase);
  definition->setPrompt(style.tag.c_str());
  definition->setTextString("");
  definition->setTag(style.tag.c_str());
  definition->setInvisible(false);
  definition->setVerifiable(false);
  definition->setPreset(false);
  definition->setConstant(false);
  definition->setFieldLength(25);
  // A definition needs a text height to be kept in a drawing file; each
  // reference's attributes get theirs from the style.
  definition->setHeight(style.textHeight > 0.0 ? style.textHeight : 0.2);
  return definition;
}

// The record must be open for writing. A definition the record refuses still belongs to this code
// and is deleted; an accepted one belongs to the database and is just closed.
void appendAttributeDefinitions(AcDbBlockTableRecord* record) {
  // One definition per attribute: the height and the name.
  for (int i = 0; i < std::min(g_pointBlockDefinition.styleCount, 2); ++i) {
    AcDbAttributeDefinition* definition = newAttributeDefinition(g_pointBlockDefinition.styles[i]);
    if (record->appendAcDbEntity(definition) != Acad::eOk)
      delete definition;
    else
      definition->close();
  }
}

// The scale a point reference of the block gets.
double blockScale(AcDbObjectId blockId) {
  // Any id other than the variable block's counts as fixed. With GblFactor 2 and PointBlockScale
  // 0.5, a variable point gets scale 1.
  const bool variable = blockId == g_pointBlockDefinition.variableBlockId;
  return g_settings.GblFactor * (variable ? g_settings.PointBlockScale : g_settings.PointFixedBlockScale);
}

// Writes only on a difference, so a reference already at the right scale is not changed for
// nothing.
void applyScale(AcDbBlockReference* reference, double s) {
  const AcGeScale3d scale = reference->scaleFactors();
  if (scale.sx != s || scale.sy != s || scale.sz != s) reference->setScaleFactors(AcGeScale3d(s));
}

}  // namespace

// The count is held to 0 to 4, so 6 given styles store the first four. The old definition is
// cleared before copying, so the styles passed in must not be the global ones.
void setPointBlockDefinition(const std::string& variableName, const std::string& fixedName,
                             const PointAttributeStyle* styles, int count) {
  clearPointBlockDefinition();
  PointBlockDefinition& d = g_pointBlockDefinition;
  d.variableBlockName = variableName;
  d.fixedBlockName = fixedName;
  d.styleCount = std::clamp(count, 0, 4);
  for (int i = 0; i < d.styleCount; ++i) d.styles[i] = styles[i];
}

// The block ids and the numbers in the styles, such as text heights, stay as they were; styleCount
// 0 is what stops the styles from being found.
void clearPointBlockDefinition() {
  PointBlockDefinition& d = g_pointBlockDefinition;
  d.variableBlockName.clear();
  d.fixedBlockName.clear();
  for (PointAttributeStyle& style : d.styles) {
    style.tag.clear();
    style.font.clear();
  }
  d.styleCount = 0;
}

// Searches one pair of styles, ignoring case. With 4 styles a fixed block looks at 2 and 3, a
// variable one at 0 and 1; with 2 styles both kinds share 0 and 1. Returns -1 when the tag is in
// neither place.
int findAttributeStyle(const std::string& tag, bool fixedBlock) {
  const PointBlockDefinition& d = g_pointBlockDefinition;
  const int first = fixedBlock && d.styleCount > 2 ? 2 : 0;
  for (int i = first; i < std::min(first + 2, d.styleCount); ++i)
    if (ov::utf8EqualNoCase(d.styles[i].tag, tag)) return i;
  return -1;
}

// Succeeds with the existing id when the block is already there, leaving its contents untouched.
// False means blockId was not written.
bool createPointBlock(const std::string& name, AcDbObjectId& blockId) {
  auto* record = new AcDbBlockTableRecord;
  AcDbObjectId id;
  if (!addBlockRecord(name, record, id)) {
    delete record;
    return false;
  }
  blockId = id;
  // A record without an id did not enter the database, so it is still owned here and must be
  // deleted rather than closed.
  if (record->objectId().isNull()) {  // the block was there already
    delete record;
    return true;
  }
  auto* point = new AcDbPoint;
  if (record->appendAcDbEntity(point) == Acad::eOk) {
    point->close();
    appendAttributeDefinitions(record);
  } else {
    delete point;
  }
  record->close();
  return true;
}

// Besides setting up the point, this reloads the global block ids from the settings. An id changed
// only in the global definition would be lost with the next new point, which is why
// updateBlockReference stores new ids in both.
CSlopePoint::CSlopePoint() {
  m_textScale = g_pointBlockDefinition.styles[1].textHeight;
  g_pointBlockDefinition.variableBlockId = g_settings.pointBlockId;
  g_pointBlockDefinition.fixedBlockId = g_settings.fixedPointBlockId;
}

CSlopePoint::CSlopePoint(const CSlopePoint& other) {
  m_textScale = g_pointBlockDefinition.styles[1].textHeight;
  copyFrom(other);
}

// The copy refers to the same block reference and the same neighbours and connections; their lists
// do not learn of it. The projection id, text placement and keep flags are not taken over.
void CSlopePoint::copyFrom(const CSlopePoint& other) {
  m_blockId = other.m_blockId;
  setPosition(other.m_position);
  for (int i = 0; i < 2; ++i) setAnnotationText(i, other.annotationText(i, false));
  m_adjacent = other.m_adjacent;
  m_connections = other.m_connections;
  m_xyVariable = other.m_xyVariable;
  m_zVariable = other.m_zVariable;
  m_pickStep = other.m_pickStep;
}

// An index other than 0 or 1 yields the origin here, and the setters below ignore it.
AcGePoint3d CSlopePoint::textPosition(int index) const {
  return index == 0 || index == 1 ? m_textPositions[index] : AcGePoint3d();
}

void CSlopePoint::setTextPosition(int index, const AcGePoint3d& p) {
  if (index == 0 || index == 1) m_textPositions[index] = p;
}

void CSlopePoint::setTextRotation(int index, double angle) {
  if (index == 0 || index == 1) m_textRotations[index] = angle;
}

// The height is formatted from the current z, not from the stored text, so it follows each move. A
// name without a number falls back to the stored text, such as one read from the drawing.
std::string CSlopePoint::annotationText(int which, bool zeroHeight) const {
  if (which == 0) {
    std::string number;
    formatNumber(zeroHeight ? 0.0 : m_position.z, number, static_cast<int>(g_settings.HeightDecimals));
    return g_settings.HeightPrefix + number + g_settings.HeightSuffix;
  }
  if (which == 1) {
    if (m_number.empty()) return m_texts[1];
    return g_settings.NamePrefix + m_number + g_settings.NameSuffix;
  }
  return {};
}

// Takes off at most one prefix and one suffix, matching case. With prefix P and suffix a, "P200a"
// gives "200" and "PP200" gives "P200". The suffix is tested on what the prefix left, so the two
// cannot overlap.
std::string nameWithoutAffixes(const std::string& name) {
  std::string bare = name;
  const std::string& prefix = g_settings.NamePrefix;
  const std::string& suffix = g_settings.NameSuffix;
  if (!prefix.empty() && bare.size() >= prefix.size() && bare.compare(0, prefix.size(), prefix) == 0)
    bare.erase(0, prefix.size());
  if (!suffix.empty() && bare.size() >= suffix.size() &&
      bare.compare(bare.size() - suffix.size(), suffix.size(), suffix) == 0)
    bare.erase(bare.size() - suffix.size());
  return bare;
}

// Stripping first keeps affixes from doubling: with P and a, "200", "P200" and "P200a" all become
// "P200a".
std::string pointNameFor(const std::string& typed) {
  return g_settings.NamePrefix + nameWithoutAffixes(typed) + g_settings.NameSuffix;
}

void CSlopePoint::setAnnotationText(int which, const std::string& text) {
  if (which != 0 && which != 1) return;
  if (which == 0) {
    m_texts[0] = text;
    return;
  }
  // A name typed with its prefix and suffix ("P200a") renames the point as
  // one typed bare ("200"): the number is what stands between them, so the
  // shown name is always the name that was typed.
  m_number = nameWithoutAffixes(text);
  // Kept beside the number because annotationText shows it when the number is empty: typing just
  // "Pa" leaves no number but still shows "Pa".
  m_texts[1] = pointNameFor(text);
}

// A null id clears the block id and leaves position and texts alone. The texts go in as the
// drawing shows them, without splitting a number from the name; an attribute that is not found
// keeps the old text.
void CSlopePoint::readFromBlockReference(AcDbObjectId id) {
  m_blockId = id;
  if (id.isNull()) return;
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, id, AcDb::kForRead) == Acad::eOk) {
    setPosition(reference->position());
    reference->close();
  }
  for (int i = 0; i < 2; ++i) {
    std::string text;
    AcGePoint3d at;
    if (getAttributeText(id, g_pointBlockDefinition.styles[i].tag, text, at)) m_texts[i] = text;
  }
}

CXDataGroupReader* CSlopePoint::newXDataAccess() const { return new CXDataGroupReader(m_blockId); }

void CSlopePoint::updateAttributes(AcDbBlockReference* reference) {
  // Raises the flag for as long as the texts are written and puts back its earlier value on every
  // way out, so a nested call does not lower it for the outer one.
  struct Writing {
    const bool before = g_writingPointTexts;
    Writing() { g_writingPointTexts = true; }
    ~Writing() { g_writingPointTexts = before; }
  } writing;
  // Two attributes can map to the same text; the displacement must be added to its stored position
  // just once.
  bool shifted[2] = {false, false};
  // The block a point shows follows its status, and so do the offsets.
  const bool fixedBlock = !(m_xyVariable && m_zVariable);
  AcDbObjectIterator* it = reference->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    const int styleIndex = findAttributeStyle(attribute->tag(), fixedBlock);
    // Attributes whose tag belongs to no style of this block are left unchanged.
    if (styleIndex < 0) {
      attribute->close();
      continue;
    }
    const PointAttributeStyle& style = g_pointBlockDefinition.styles[styleIndex];
    // The style's own index decides the content: even is the height, odd the name, so 2 and 3
    // repeat the roles of 0 and 1.
    attribute->setTextString(annotationText(style.index % 2, false).c_str());
    const int text = style.index % 2 == 1 ? 1 : 0;
    const bool keep = text == 1 ? m_keepNamePos : m_keepHeightPos;
    double height = g_settings.GblFactor * style.textHeight;
    if (g_settings.KeepTextPos && keep) {
      if (!shifted[text]) {
        m_textPositions[text] += m_pendingDisplacement;
        shifted[text] = true;
      }
      m_textPositions[text].z = 0.0;
      attribute->setPosition(m_textPositions[text]);
      attribute->setRotation(m_textRotations[text]);
      // A text sized by hand keeps its size as well.
      if (m_textHeights[text] > 0.0) height = m_textHeights[text];
    } else {
      const AcGePoint3d insertion = reference->position();
      // Offsets grow with the global factor: an insertion at x 100 with factor 2 and offsetX 0.5
      // puts the text at x 101. Texts lie at z 0 whatever the point's height.
      const AcGePoint3d at(insertion.x + g_settings.GblFactor * style.offsetX,
                           insertion.y + g_settings.GblFactor * style.offsetY, 0.0);
      if (!g_settings.pointMoveInProgress) attribute->setPosition(at);
    }
    attribute->setHeight(height);
    applyLayerRule(attribute, style.layer);
    AcDbObjectId font;
    if (getTextStyleId(style.font, font)) attribute->setTextStyle(font);
    attribute->recordGraphicsModified();
    attribute->close();
  }
  delete it;
  // The displacement is used up here; otherwise the next update would shift the kept texts again.
  m_pendingDisplacement = AcGeVector3d();
}

// A reference passed in must be open for writing; it is updated where it is and left open for the
// caller. Without one, the point's own reference is opened and closed here.
void CSlopePoint::updateBlockReference(AcDbBlockReference* given) {
  PointBlockDefinition& d = g_pointBlockDefinition;
  // One name means one block, so both ids are made equal before the choice below; the variable id
  // wins when both are set.
  if (d.variableBlockName == d.fixedBlockName) {
    if (d.variableBlockId.isNull())
      d.variableBlockId = d.fixedBlockId;
    else
      d.fixedBlockId = d.variableBlockId;
  }
  // A point counts as variable only if both its plan position and its height are; fixing either
  // one switches the block.
  const bool variable = m_xyVariable && m_zVariable;
  const std::string& name = variable ? d.variableBlockName : d.fixedBlockName;
  AcDbObjectId& chosen = variable ? d.variableBlockId : d.fixedBlockId;
  if (chosen.isNull() || chosen.isErased()) {
    AcDbObjectId made;
    if (createPointBlock(name, made)) {
      chosen = made;
      (variable ? g_settings.pointBlockId : g_settings.fixedPointBlockId) = made;
    }
  }
  bool insertNew = !hasBlockReference();
  // An existing reference is replaced by a new one so that it can show the other block. If erasing
  // fails, the old one stays and is updated instead of gaining a twin.
  if (hasBlockReference() && !m_updateInPlace && !given) insertNew = eraseEntity(m_blockId);
  if (insertNew) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, chosen, AcDb::kForWrite) == Acad::eOk) {
      // Definitions must be in the block before the insertion below, which takes the reference's
      // attributes from it.
      if (!block->hasAttributeDefinitions() && d.styleCount > 0) appendAttributeDefinitions(block);
      block->close();
    }
    AcDbObjectId reference;
    if (insertBlockWithAttributes(chosen, m_position, reference)) m_blockId = reference;
  }
  AcDbBlockReference* reference = given;
  if (!reference && acdbOpenObject(reference, m_blockId, AcDb::kForWrite) != Acad::eOk) reference = nullptr;
  if (reference) {
    reference->setPosition(m_position);
    updateAttributes(reference);
    applyScale(reference, blockScale(chosen));
    applyLayerRule(reference, CSlopeSettings::layerText(g_settings.PointSymbolLayer));
    reference->recordGraphicsModified();
    if (!given) reference->close();
  }
  if (g_settings.Objects3D2D != 0) {
    // The id is forgotten only after a successful erase, so a flat copy that could not be erased
    // is tried again on the next update.
    createProjectionReference(chosen);
  } else if (!m_projectionId.isNull() && eraseEntity(m_projectionId)) {
    m_projectionId = AcDbObjectId();
  }
}

// Puts the symbol at z 0, so a point at (10, 20, 5) is repeated at (10, 20, 0). An old copy is
// replaced; if it cannot be erased, it is moved and rescaled instead.
void CSlopePoint::createProjectionReference(AcDbObjectId blockId) {
  const AcGePoint3d flat(m_position.x, m_position.y, 0.0);
  bool insert = m_projectionId.isNull();
  if (!insert) insert = eraseEntity(m_projectionId);
  if (insert) {
    auto* reference = new AcDbBlockReference(flat, blockId);
    AcDbObjectId id;
    if (!appendEntityToBlock(nullptr, reference, id)) {
      delete reference;
      return;
    }
    reference->close();
    m_projectionId = id;
  }
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, m_projectionId, AcDb::kForWrite) != Acad::eOk) return;
  reference->setPosition(flat);
  applyScale(reference, blockScale(blockId));
  applyLayerRule(reference, CSlopeSettings::layerText(g_settings.PointSymbolLayer2D));
  reference->recordGraphicsModified();
  reference->close();
}

// True means the point moved. False covers a refused place, a declined merge and a place equal to
// the old one within tolerance, though in that last case the drawing has been refreshed.
bool CSlopePoint::applyPosition(const AcGePoint3d& requested) {
  g_modelChangedInCommand = true;
  // A refused position changes nothing, not even the displacement that
  // hand-placed texts would take on the next update.
  if (!validatePointPosition(requested, this)) {
    std::string text;
    showErrorBox(errText(text, kErrInvalidPoint));
    return false;
  }
  // A point at the new place merges with this one and leaves the drawing:
  // the user says first whether that is meant.
  const AcGeTol& tol = g_settings.pointTolerance;
  CSlopeModel* model = currentModel();
  CSlopePoint* other = nullptr;
  if (model && !requested.isEqualTo(m_position, tol))
    other = model->m_points.findFirst(lookupBox(requested, tol.equalPoint()), [&](const CSlopePoint* p) {
      return p != this && p->position().isEqualTo(requested, tol);
    });
  // The answer must come before the texts, links or drawing are touched, so that No leaves the
  // point as it was.
  if (other && !confirmMerge(*other)) return false;
  if (!g_settings.KeepTextPos) m_keepNamePos = m_keepHeightPos = false;
  const AcGePoint3d old = m_position;
  // The flag holds for one move and means that kept texts get no shift. Otherwise a move from (0,
  // 0) to (3, 4) shifts them by (3, 4).
  if (m_userMove) {
    m_pendingDisplacement = AcGeVector3d();
    m_userMove = false;
  } else {
    m_pendingDisplacement = requested - old;
  }
  // The point still has its old position here; this pass hands the displacement to the kept texts.
  // The second update below draws the symbol at the new place with no displacement left.
  updateBlockReference(nullptr);
  if (requested.isEqualTo(old, tol)) return false;

  AcGePoint3d target = requested;
  if (other) {
    mergePoint(other);
  } else if (model) {
    CSlopeConnection* c = model->m_connections.findFirst(
        lookupBox(target, AcGeContext::gTol.equalPoint()),
        [&](const CSlopeConnection* k) { return connectionContains(k, target, 1e-5); });
    // A point sliding along one of its own connections must not split it.
    const bool own = c && std::find(m_connections.begin(), m_connections.end(), c) != m_connections.end();
    if (c && !own) {
      // The split receives the point, not the target, so the point must stand there first. The
      // position is read back afterwards, so the connections follow wherever the split left it.
      setPosition(target);
      splitConnectionAt(this, c);
      target = m_position;
      g_modelChangedInCommand = true;
    }
  }
  // Ends are recognised by place: one within tolerance of the old position gets the target. Moving
  // (0, 0, 0) to (1, 1, 0) changes the start of a line to (5, 0, 0) and leaves its end.
  for (CSlopeConnection* c : m_connections) {
    if (c->startPos().isEqualTo(old, tol)) c->setPoint(0, target);
    if (c->endPos().isEqualTo(old, tol)) c->setPoint(1, target);
    c->updateDrawing();
  }
  setPosition(target);
  updateBlockReference(nullptr);
  return true;
}

// This point survives and the other goes. Any answer but Yes counts as No.
bool CSlopePoint::confirmMerge(const CSlopePoint& other) const {
  const std::string mine = annotationText(1, false), theirs = other.annotationText(1, false);
  const auto fill = [&](std::string text) {
    // The search resumes behind the inserted name, so a name containing the mark itself cannot
    // make the loop run forever.
    for (const auto& [mark, name] : {std::pair{"%MOVED%", &mine}, std::pair{"%OTHER%", &theirs}})
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name->size()))
        text.replace(at, std::string(mark).size(), *name);
    return text;
  };
  std::string question = fill(moduleText(
      "MSG", "MergeQuestion",
      "%OTHER% stands at this place. Merge %OTHER% into %MOVED%? %OTHER% is erased with its name; its "
      "connections pass to %MOVED%."));
  // A connection between the two collapses to nothing and goes with it.
  const auto isThis = [&](const CSlopePoint* p) {
    // Two objects with the same block reference count as one point; null ids do not match each
    // other.
    return p == this || (!p->blockId().isNull() && p->blockId() == blockId());
  };
  if (std::any_of(other.m_connections.begin(), other.m_connections.end(), [&](const CSlopeConnection* c) {
        return std::any_of(c->m_points.begin(), c->m_points.end(), isThis);
      }))
    question += "\n" + fill(moduleText("MSG", "MergeConnection",
                                       "The connection between %MOVED% and %OTHER% is erased."));
  return showQuestionBox(question) == IDYES;
}

// Needs a current model. The other point is destroyed here, so the caller must not use its pointer
// afterwards.
void CSlopePoint::mergePoint(CSlopePoint* other) {
  g_modelChangedInCommand = true;
  CSlopeModel* model = currentModel();
  const auto sameBlock = [](const CSlopePoint* p, const CSlopePoint* q) {
    return p == q || (!p->blockId().isNull() && p->blockId() == q->blockId());
  };
  const auto removeLastOf = [&](std::vector<CSlopePoint*>& list, const CSlopePoint* p) {
    // Takes out one entry per call, so each link is exchanged one for one. A reverse iterator's
    // base lies one element further on, hence the step before it.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (sameBlock(*it, p)) {
        list.erase(std::next(it).base());
        return;
      }
  };
  std::vector<CSlopeConnection*> collapsed;
  for (CSlopeConnection* c : other->m_connections) {
    m_connections.push_back(c);
    // Tested before the exchange, since afterwards every connection taken over contains this
    // point. A connection [this, other] becomes [this, this] and is collected; [other, A] becomes
    // [A, this] and stays.
    if (std::any_of(c->m_points.begin(), c->m_points.end(),
                    [&](CSlopePoint* p) { return sameBlock(p, this); }))
      collapsed.push_back(c);
    removeLastOf(c->m_points, other);
    c->m_points.push_back(this);
  }
  for (CSlopePoint* q : other->m_adjacent) {
    // A link between the two would make the point its own neighbour, so it is dropped; other
    // neighbours are relinked in both directions.
    if (q == this) {
      removeLastOf(m_adjacent, other);
      continue;
    }
    m_adjacent.push_back(q);
    removeLastOf(q->m_adjacent, other);
    q->m_adjacent.push_back(this);
  }
  eraseEntity(other->blockId());
  eraseEntity(other->projectionId());
  // Comes while the object still exists; destroyPoint then finds it by its block id and frees it.
  forgetPoint(other);
  model->destroyPoint(other);
  for (CSlopeConnection* c : collapsed) {
    const AcDbObjectId curve = c->curveId();
    // A collapsed connection stands in this list twice, once as its own and once taken over, so
    // every entry with its curve goes. The connection is destroyed last, when no point's list and
    // no entity needs it.
    std::erase_if(m_connections, [&](CSlopeConnection* k) { return k->curveId() == curve; });
    for (CSlopePoint* p : c->m_points) std::erase(p->m_connections, c);
    c->m_points.clear();
    for (AcDbObjectId id : {c->m_arrowId, c->m_slopeTextId, c->m_projectionId, c->m_distanceTextId, curve})
      eraseEntity(id);
    model->destroyConnection(c);
  }
}
