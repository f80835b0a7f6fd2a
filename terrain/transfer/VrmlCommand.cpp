// relief-vrmlout: the command, the bounds of what is written, and the
// geometry writers on the drawing's surfaces and meshes.
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/win/Path.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceReaders.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TinLog.h"
#include "terrain/transfer/VrmlExport.h"

namespace ov::terrain {
namespace {

// Writes one file of the scene: the text goes to disk with text-mode line
// ends in UTF-8, as the file's first line declares. True when the whole
// file was written; otherwise the user is told which file failed and why,
// and no part of it is left.
bool write_scene_file(const std::string& path, const std::function<bool(const VrmlSink&)>& write) {
  // The writer hands its text piece by piece to the sink, which converts a piece and writes it at
  // once. A short fwrite makes the sink return false, and the writer's own result becomes the
  // result of the callback.
  const bool written = ansi_replace_file(path.c_str(), [&](std::FILE* file) {
    return write([file](std::string_view piece) {
      const std::string bytes = to_text_mode(ansi_to_wide(piece));
      return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
  });
  if (!written) {
    const std::string why = ansi_write_failure(path.c_str());
    ads_alert(format_text("Fehler beim Schreiben der Datei %s: %s.", path.c_str(), why.c_str()).c_str());
    return false;
  }
  return true;
}

// The previous version of a file of the scene, kept under another name
// until the whole scene is written: the main file names its geometry file,
// so the two are written both or neither.
class KeptAside {
 public:
  explicit KeptAside(std::string path) : path_(std::move(path)), aside_(path_ + ".alt") {
    // A leftover from an earlier run is removed first, so that the name is free for the rename.
    ansi_remove(aside_.c_str());
    had_ = ansi_file_exists(path_.c_str());
    moved_ = had_ && ansi_rename(path_.c_str(), aside_.c_str());
  }
  // False when the previous file could not be moved aside (nothing written).
  bool ready() const { return !had_ || moved_; }
  // The scene failed: the new file goes, the previous one comes back.
  void restore() {
    ansi_remove(path_.c_str());
    if (moved_) ansi_rename(aside_.c_str(), path_.c_str());
    // Keeps the destructor from deleting the .alt file, which would be the last copy if the rename
    // back did not succeed.
    moved_ = false;
  }
  ~KeptAside() {
    // Reached with moved_ still set when the scene was completed: the previous version is then no
    // longer needed.
    if (moved_) ansi_remove(aside_.c_str());
  }

 private:
  std::string path_;
  std::string aside_;
  bool had_ = false;
  bool moved_ = false;
};

// A face's own colour number, or 0 when it takes its layer's.
int face_colour(const DtmEntityName& face) {
  if (face.none()) return 0;
  ResBufPtr list = entget_dtm(face);
  const resbuf* colour = list ? rb_find(62, list.get()) : nullptr;
  // Group 62 holds the colour number. It is absent, or 256, when the entity takes its layer's
  // colour. A stored 0 (by block) comes out as 0 as well, so the caller uses the layer's colour
  // for it too.
  if (!colour || colour->resval.rint == 256) return 0;
  return colour->resval.rint;
}

}  // namespace

RasterNetRead read_raster_net(const ads_name net, VrmlMesh& mesh) {
  ResBufPtr head(ads_entget(net));
  if (!head || type_of(head.get()) != "POLYLINE") return RasterNetRead::NoPolyline;
  const resbuf* flags = rb_find(70, head.get());
  // In a POLYLINE, 16 in group 70 marks a polygon mesh. The comparison is exact, so a mesh with
  // further bits, such as 17 for a closed one, is refused.
  if (!flags || flags->resval.rint != 16) return RasterNetRead::NoRasterNet;
  const resbuf* rows = rb_find(71, head.get());
  const resbuf* columns = rb_find(72, head.get());
  // Tested before the casts below, where a negative number would turn into a huge unsigned count.
  if (!rows || !columns || rows->resval.rint < 1 || columns->resval.rint < 1)
    return RasterNetRead::Unreadable;
  const std::vector<ResBufPtr> chain = entity_chain(net, nullptr, "SEQEND");
  const std::size_t count =
      static_cast<std::size_t>(rows->resval.rint) * static_cast<std::size_t>(columns->resval.rint);
  // The vertices are read from index 1 on, as the polyline itself comes first. A net of 3 by 4
  // therefore needs at least 13 entries.
  if (chain.size() < count + 1) return RasterNetRead::Unreadable;
  // From here on the mesh is being changed. If a vertex turns out unreadable, it is left partly
  // filled, so callers may use it only after RasterNetRead::Read.
  mesh.rows = rows->resval.rint;
  mesh.columns = columns->resval.rint;
  mesh.vertices.clear();
  mesh.vertices.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    const resbuf* at = type_of(chain[i].get()) == "VERTEX" ? rb_find(10, chain[i].get()) : nullptr;
    if (!at) return RasterNetRead::Unreadable;
    mesh.vertices.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
  }
  return RasterNetRead::Read;
}

int raster_net_bounds(const ads_name net, VrmlBounds& bounds) {
  VrmlMesh mesh;
  if (read_raster_net(net, mesh) != RasterNetRead::Read) return 0;
  // Reset after the net was read: on failure the caller's bounds stay untouched, and on success no
  // earlier extent widens the new one.
  bounds = VrmlBounds{};
  for (const auto& v : mesh.vertices) bounds.take(v[0], v[1], v[2]);
  return 1;
}

bool vrml_write_tin_shapes(DtmSurface& surface, const std::string& path) {
  if (!has_tin(surface) || surface.points->count() == 0) {
    message_box("Keine Fläche aktiv", "VRML-Ausgabe", MB_OK);
    return false;
  }
  double layer_rgb[3];
  // The layer's colour is looked up once and serves as the default for all triangles.
  aci_to_rgb(layer_colour(surface.layer), layer_rgb);
  const VrmlTriangleColour colour = [&](const DtmTriangle& triangle) {
    std::array<double, 3> rgb{layer_rgb[0], layer_rgb[1], layer_rgb[2]};
    // A face with its own colour number replaces the copy made for this triangle, while layer_rgb
    // stays as it is for the next one. The lambda holds references to locals, which is enough
    // because the writing ends before this function returns.
    if (const int own = face_colour(triangle.face_entity)) aci_to_rgb(own, rgb[0], rgb[1], rgb[2]);
    return rgb;
  };
  return write_scene_file(path, [&](const VrmlSink& sink) {
    return write_vrml_tin_shapes(*surface.triangles, path, colour, sink);
  });
}

bool vrml_write_tin_textured(DtmSurface& surface, const std::string& path, const std::string& texture) {
  if (!has_tin(surface) || surface.points->count() == 0) {
    message_box("Keine Fläche aktiv", "VRML-Ausgabe", MB_OK);
    return false;
  }
  return write_scene_file(path, [&](const VrmlSink& sink) {
    return write_vrml_tin_textured(*surface.points, *surface.triangles, path, &texture, sink);
  });
}

bool vrml_write_elevation_grid(const ads_name net, const std::string& path, const std::string* texture) {
  // Two zeros are what pick_raster_net leaves after a refused pick, so there is no entity to read.
  if (net[0] == 0 && net[1] == 0) return false;
  VrmlMesh mesh;
  switch (read_raster_net(net, mesh)) {
    case RasterNetRead::Read:
      break;
    case RasterNetRead::NoPolyline:
      ads_printf("\nDas gewählte Objekt ist kein Rasternetz");
      return false;
    case RasterNetRead::NoRasterNet:
    case RasterNetRead::Unreadable:
      ads_printf("\nPolylinienobjekt ist kein Rasternetz");
      return false;
  }
  return write_scene_file(
      path, [&](const VrmlSink& sink) { return write_vrml_elevation_grid(mesh, path, texture, sink); });
}

int cmd_vrml_out() {
  CVrmlDlg dialog(acad_main_wnd());
  INT_PTR result;
  // A pick in the drawing ends the dialog with kPickResult. The same object is then shown again,
  // so the paths, the kind and the picked net carry over from one round to the next.
  do {
    result = dialog.DoModal();
  } while (result == CVrmlDlg::kPickResult);
  if (result != IDOK) return 0;

  VrmlBounds bounds;
  DtmSurface* surface = nullptr;
  if (dialog.kind == 0) {
    surface = working_surfaces().current;
    if (!surface) return 0;
    std::optional<VrmlBounds> tin;
    // The loader reports what it could load as a bit mask. Without the triangle bit tin stays
    // empty, and tin_bounds may leave it empty as well; both cases end in the same message.
    if (load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull) & kLoadTriangles)
      tin = tin_bounds(surface->points.get(), surface->triangles.get());
    if (!tin) {
      message_box("Kein TIN vorhanden.", "VRML-Ausgabe", MB_OK);
      return 0;
    }
    bounds = *tin;
  } else if (!raster_net_bounds(dialog.raster_net, bounds)) {
    message_box("Element ist kein Rasternetz", "VRML-Ausgabe", MB_OK);
    return 0;
  }

  char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
  // The extension plays no part in the name of the geometry file: "site.wrl" as main file gives
  // "site01.wrl".
  _splitpath(dialog.output_file.c_str(), drive, dir, name, ext);
  // Beside the main file; a bare file name has no folder to put first.
  const std::string geometry =
      *drive || *dir ? format_text("%s%s/%s01.wrl", drive, dir, name) : format_text("%s01.wrl", name);
  std::optional<std::string> texture;
  if (dialog.use_texture) {
    char t_drive[_MAX_DRIVE], t_dir[_MAX_DIR], t_name[_MAX_FNAME], t_ext[_MAX_EXT];
    _splitpath(dialog.texture_file.c_str(), t_drive, t_dir, t_name, t_ext);
    // An image beside the main file is named without its folder, any other with its full path. The
    // comparison is by exact text, so a folder spelled with other capitals counts as a different
    // one.
    const bool beside = std::string(t_drive) == drive && std::string(t_dir) == dir;
    texture = beside ? format_text("%s%s", t_name, t_ext) : dialog.texture_file;
  }

  ads_printf("\nVrmlFile:%s", dialog.output_file.c_str());
  ads_printf("\nDrive:%s", drive);
  ads_printf("\nDir  :%s", dir);
  ads_printf("\nfname:%s", name);
  ads_printf("\next   :%s", ext);
  ads_printf("\nVrmlPath:%s", dialog.vrml_path.c_str());
  ads_printf("\nTextureFile:%s", dialog.texture_file.c_str());
  ads_printf("\nTexturePath:%s", dialog.texture_path.c_str());

  const std::string scene = name;
  KeptAside main_before(dialog.output_file);
  // Both previous files are set aside before the first byte is written, and both objects live
  // until the function returns, so either outcome is settled for the pair.
  KeptAside geometry_before(geometry);
  if (!main_before.ready() || !geometry_before.ready()) {
    main_before.restore();
    geometry_before.restore();
    ads_alert(format_text("Fehler beim Schreiben der Datei %s.", dialog.output_file.c_str()).c_str());
    return 0;
  }
  // The main file comes first, and the geometry is attempted only if that succeeded. One writer
  // then runs: the elevation grid for kind 1, with or without an image, otherwise the textured or
  // the coloured triangles. For kind 0 the surface was checked above.
  bool written = write_scene_file(dialog.output_file,
                                  [&](const VrmlSink& sink) { return write_vrml_main(scene, bounds, sink); });
  if (written && dialog.kind == 1)
    written = vrml_write_elevation_grid(dialog.raster_net, geometry, texture ? &*texture : nullptr);
  else if (written && texture)
    written = vrml_write_tin_textured(*surface, geometry, *texture);
  else if (written)
    written = vrml_write_tin_shapes(*surface, geometry);
  // The main file was written with the bounds of this run, so it is taken back even when only the
  // geometry failed. This has to happen before the destructors run, as they would delete the .alt
  // files.
  if (!written) {
    main_before.restore();
    geometry_before.restore();
    return 0;
  }
  ads_printf("\nDatei %s geschrieben.", dialog.output_file.c_str());
  ads_printf("\nDatei %s geschrieben.", geometry.c_str());
  ads_printf("\nVRML-Dateien wurden erzeugt.");
  return 1;
}

}  // namespace ov::terrain
