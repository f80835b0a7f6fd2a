/*
 * Carries the output of a computation that does not call the host over to the host. The events of
 * a log are replayed one by one in the order they were logged, each by the host call for its kind.
 * Dump text goes to a file instead, which is opened and closed again for each piece.
 */
#include "terrain/store/LogReplay.h"

#include <cstdio>

#include "platform/cad/ed/Graphics.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

void pause_message(const char* text) {
  std::string answer;
  ads_getstring(0, text && *text ? text : "\n:", answer);
}

void append_tin_dump(const std::string& text) {
  // Opened in binary because to_text_mode has already made the line ends; a text stream would
  // convert them a second time.
  UniqueFile file = ansi_fopen(kTinDumpFile, "ab");
  if (!file) return;  // the command line has the message already
  const std::string bytes = to_text_mode(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

void replay_log(const TinLog& log) {
  for (const TinEvent& e : log.events()) {
    switch (e.kind) {
      case TinEventKind::Message:
        // The text is passed as an argument, so a percent sign in it is printed and not read as a
        // format.
        ads_printf("%s", e.text.c_str());
        break;
      case TinEventKind::Alert:
        ads_alert(e.text.c_str());
        break;
      case TinEventKind::Marker: {
        const double at[3] = {e.x, e.y, 0.0};
        if (!layer_exists(e.layer.c_str())) make_layer_like_current(e.layer.c_str());
        ResBufPtr circle(
            acutBuildList(RTDXF0, "CIRCLE", 8, e.layer.c_str(), 62, e.colour, 10, at, 40, e.radius, 0));
        ads_entmake(circle.get());
        break;
      }
      case TinEventKind::Vector: {
        const double from[3] = {e.x, e.y, e.z};
        const double to[3] = {e.x2, e.y2, e.z2};
        acedGrDraw(from, to, e.colour, 0);
        break;
      }
      case TinEventKind::Zoom:
        zoom_window(e.x, e.y, e.x2, e.y2);
        break;
      case TinEventKind::Dump:
        append_tin_dump(e.text);
        break;
    }
  }
}

}  // namespace ov::terrain
