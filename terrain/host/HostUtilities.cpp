/*
 * Wraps the host calls in small helpers that turn result buffers and status codes into plain
 * values, scopes and prompts. A variable is read into a local buffer whose type is checked before
 * its value is used. undo_mark and run_command_wait read CMDECHO, change it and write it back,
 * while zoom_window leaves the echo to its caller. Entity lists travel in owning ResBufPtr
 * objects. An anonymous block needs begin_anonymous_block, then its entities, then
 * end_block_insert.
 */
#include "terrain/host/HostUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBufSearch.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

namespace {

// The CMDECHO value before the last set_cmdecho; the host's default.
int g_saved_cmdecho = 1;

int read_cmdecho() {
  resbuf rb{};
  if (ads_getvar("CMDECHO", &rb) != RTNORM || rb.restype != RTSHORT) return g_saved_cmdecho;
  return rb.resval.rint;
}

int write_cmdecho(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return ads_setvar("CMDECHO", &rb);
}

// The names of the running commands, "" when none or unknown.
std::string running_commands() {
  std::string names;
  read_text_variable("CMDNAMES", names);
  return names;
}

// Compares whole entries: in "POLYLINE;LINE" the type "LINE" fails on the first and matches the
// second. Without a further ';' substr takes the rest, and the loop ends after that comparison.
bool type_in_list(std::string_view type, std::string_view list) {
  while (true) {
    const std::size_t end = list.find(';');
    if (list.substr(0, end) == type) return true;
    if (end == std::string_view::npos) return false;
    list.remove_prefix(end + 1);
  }
}

ResBufPtr entity_list(const ads_name entity, const char* application) {
  if (!application) return ResBufPtr(ads_entget(entity));
  ResBufPtr apps(acutBuildList(RTSTR, application, 0));
  return ResBufPtr(ads_entgetx(entity, apps.get()));
}

}  // namespace

bool read_text_variable(const char* name, std::string& value) {
  resbuf rb{};
  if (ads_getvar(name, &rb) != RTNORM) return false;
  if (rb.restype != RTSTR) return false;
  value = rb.resval.rstring ? rb.resval.rstring : "";
  // The text of a variable belongs to this buffer, so it is freed here, after the copy, with
  // free() and not as part of a chain.
  std::free(rb.resval.rstring);
  return true;
}

SelectionSetScope::~SelectionSetScope() { acedSSFree(ss_); }

double read_real_variable(const char* name) {
  resbuf rb{};
  if (ads_getvar(name, &rb) != RTNORM) return 0.0;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  return 0.0;
}

int undo_mark() {
  const int old = read_cmdecho();
  write_cmdecho(0);
  ads_command(RTSTR, "_undo", RTSTR, "_m", 0);
  return write_cmdecho(old);
}

// The slot holds one value: a second call before the first is undone replaces it, so from 1 two
// calls with 0 leave 0 kept.
int set_cmdecho(int value) {
  g_saved_cmdecho = read_cmdecho();
  return write_cmdecho(value);
}

int saved_cmdecho() { return g_saved_cmdecho; }

// saved_ is filled before the body writes 0. With nested scopes the inner one puts back 0 and the
// outer one the value from before both.
QuietCommands::QuietCommands() : saved_(read_cmdecho()) { write_cmdecho(0); }

QuietCommands::~QuietCommands() { write_cmdecho(saved_); }

int wait_for_return() {
  std::string answer;
  return ads_getstring(0, "\nWeiter mit return..", answer);
}

YesNo ask_yes_no(const char* prompt, YesNo at_return) {
  std::string answer;
  if (ads_getstring(0, prompt, answer) != RTNORM) return YesNo::Cancelled;
  if (answer.empty()) return at_return;
  return answer[0] == 'J' || answer[0] == 'j' ? YesNo::Yes : YesNo::No;
}

void zoom_window(double x1, double y1, double x2, double y2) {
  const double corner1[2] = {x1, y1};
  const double corner2[2] = {x2, y2};
  ads_command(RTSTR, "_zoom", RTSTR, "_w", RTPOINT, corner1, RTPOINT, corner2, 0);
}

double view_pixel_size() {
  resbuf view_size{};
  resbuf screen_size{};
  if (ads_getvar("VIEWSIZE", &view_size) != RTNORM || view_size.restype != RTREAL) return 0.0;
  if (ads_getvar("SCREENSIZE", &screen_size) != RTNORM) return 0.0;
  if (screen_size.restype != RTPOINT && screen_size.restype != RT3DPOINT) return 0.0;
  const double height = screen_size.resval.rpoint[1];
  // A view 300 units high on a screen 600 pixels high gives 0.5; the test keeps a zero height out
  // of the division.
  return height > 0.0 ? view_size.resval.rreal / height : 0.0;
}

int linear_precision() {
  resbuf precision{};
  if (ads_getvar("LUPREC", &precision) != RTNORM || precision.restype != RTSHORT) return 4;
  return std::clamp<int>(precision.resval.rint, 0, 8);
}

const resbuf* rb_find(int type, const resbuf* list) { return rbFind(list, type); }

resbuf* rb_find(int type, resbuf* list) { return rbFind(list, type); }

std::string type_of(const resbuf* list) {
  const resbuf* type = rb_find(0, list);
  return type && type->resval.rstring ? type->resval.rstring : "";
}

int group_int(const resbuf* list, int code, int fallback) {
  const resbuf* rb = rb_find(code, list);
  return rb ? rb->resval.rint : fallback;
}

double real_of(const resbuf* list, int code, double fallback) {
  const resbuf* rb = rb_find(code, list);
  return rb ? rb->resval.rreal : fallback;
}

void set_real(resbuf* list, int code, double value) {
  resbuf* rb = rb_find(code, list);
  if (!rb) {
    // The new group goes behind the last buffer and then belongs to the chain; the list must have
    // at least one buffer to hang it on.
    resbuf* tail = list;
    while (tail->rbnext) tail = tail->rbnext;
    rb = tail->rbnext = acutNewRb(code);
  }
  rb->resval.rreal = value;
}

void set_point(resbuf* list, int code, const double point[3]) {
  if (resbuf* rb = rb_find(code, list)) std::copy(point, point + 3, rb->resval.rpoint);
}

int select_entity_of_type(const char* prompt, const char* types, double* pick_point, ads_name entity) {
  const std::string wanted = types ? types : "";
  while (true) {
    ads_name picked;
    ads_point at;
    const int result = ads_entsel(prompt, picked, at);
    if (result == RTERROR || result == RTCAN) return result;
    if (result != RTNORM) continue;
    ResBufPtr list(ads_entget(picked));
    if (type_in_list(type_of(list.get()), wanted)) {
      entity[0] = picked[0];
      entity[1] = picked[1];
      if (pick_point) {
        pick_point[0] = at[0];
        pick_point[1] = at[1];
        pick_point[2] = at[2];
      }
      return RTNORM;
    }
    ads_printf("\nKein Element vom Typ %s !", wanted.c_str());
  }
}

bool make_entity(ResBufPtr list) { return ads_entmake(list.get()) == RTNORM; }

std::vector<ResBufPtr> entity_chain(const ads_name entity, const char* application, const char* stop_type) {
  std::vector<ResBufPtr> chain;
  const std::string stop = stop_type ? stop_type : "";
  ads_name at = {entity[0], entity[1]};
  while (true) {
    ResBufPtr list = entity_list(at, application);
    if (!list) return chain;
    // Decided before the move, which leaves list empty. A POLYLINE with two vertices and stop type
    // SEQEND yields four lists: the POLYLINE, two VERTEX and the SEQEND.
    const bool last = type_of(list.get()) == stop;
    chain.push_back(std::move(list));
    if (last) return chain;
    ads_name next;
    if (acdbEntNext(at, next) != RTNORM) return {};  // the drawing ended first
    at[0] = next[0];
    at[1] = next[1];
  }
}

int run_command_wait(const char* command) {
  const int old = read_cmdecho();
  write_cmdecho(1);
  ads_printf("\n");
  // The names are taken before and after the start; if both texts are equal, no pause is sent.
  const std::string before = running_commands();
  ads_command(RTSTR, command, 0);
  const std::string running = running_commands();
  // Only while the command itself still waits: one that ended at once
  // must not leave us sending pauses for ever.
  if (running != before) {
    // A lone backslash is the host's pause for one user input. The names are read again each
    // round, so any change in them ends the loop, as a cancel does.
    while (running_commands() == running) {
      if (ads_command(RTSTR, "\\", 0) == RTCAN) break;
    }
  }
  return write_cmdecho(old);
}

bool begin_anonymous_block() {
  const double origin[3] = {0.0, 0.0, 0.0};
  // The name "*Z" with flag 1 in group 70 asks for an anonymous block; the host picks the final
  // name, which end_block_insert fetches later.
  ResBufPtr block(acutBuildList(RTDXF0, "BLOCK", 2, "*Z", 70, 1, 10, origin, 0));
  if (ads_entmake(block.get()) == RTNORM) return true;
  ads_printf("\nstartblock failed");
  return false;
}

bool end_block_insert(const double point[3]) {
  std::string layer;
  read_text_variable("CLAYER", layer);
  ResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", 0));
  const int result = ads_entmake(end.get());
  // For ENDBLK success is RTKWORD, not RTNORM: it says that the block's name is waiting to be
  // fetched with ads_getinput, which therefore follows directly.
  if (result != RTKWORD) {
    ads_printf("\nEndblk failed %d", result);
    return false;
  }
  std::string name;
  ads_getinput(name);
  ResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 2, name.c_str(), 8, layer.c_str(), 10, point, 0));
  if (ads_entmake(insert.get()) == RTNORM) return true;
  ads_printf("\nEndblock Insert failed");
  return false;
}

int get_rectangle(double corners[4][3], const RectanglePrompts& prompts) {
  ads_point p1, p2, p3;
  if (ads_getpoint(nullptr, prompts.left, p1) != RTNORM) return 0;
  if (ads_getpoint(p1, prompts.right, p2) != RTNORM) return 0;
  acedGrDraw(p1, p2, 1, 0);
  if (ads_getpoint(p2, prompts.height, p3) != RTNORM) return 0;
  const double dx = p2[0] - p1[0];
  const double dy = p2[1] - p1[1];
  const double length = std::hypot(dx, dy);
  // A base line without length has no side to measure the height from.
  if (length == 0.0) return 0;
  // The cross product of base line and pick, divided by the length, is the signed distance from
  // the base line. With P1 (0,0), P2 (10,0) and a pick at (3,4) it is (10*4 - 0*3)/10 = 4; a pick
  // at (3,-4) gives -4.
  const double height = (dx * (p3[1] - p1[1]) - dy * (p3[0] - p1[0])) / length;
  ads_printf("\nY:%lf X:%lf", height, length);
  const double alpha = std::atan2(dy, dx);
  // (-sin, cos) is the unit vector to the left of the base line, so the offset carries the sign of
  // the height. In the example alpha is 0, the offset (0,4), and the upper corners are (10,4) and
  // (0,4).
  const double ox = -std::sin(alpha) * height;
  const double oy = std::cos(alpha) * height;
  const double p4[3] = {p2[0] + ox, p2[1] + oy, 0.0};
  const double p5[3] = {p1[0] + ox, p1[1] + oy, 0.0};
  acedGrDraw(p1, p2, 1, 0);
  acedGrDraw(p2, p4, 1, 0);
  acedGrDraw(p4, p5, 1, 0);
  acedGrDraw(p5, p1, 1, 0);
  const double* out[4] = {p1, p2, p4, p5};
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = out[i][0];
    corners[i][1] = out[i][1];
    corners[i][2] = 0.0;
  }
  return 1;
}

}  // namespace ov::terrain
