// The survey-point commands: renumbering a surface's points
// (relief-pntrenum), taking POINT entities into a surface (relief-phol),
// entering points by hand (relief-pin), random test points (relief-zufall),
// point numbers as text entities (relief-pzeich) and their removal
// (relief-pnlö), and height labels at the points (relief-phtext) or at
// picked places on the TIN (relief-itptext). Each answers RTNORM.
#pragma once

namespace ov::terrain {

int cmd_renumber_points();
int cmd_take_points_window();
int cmd_input_points();
int cmd_random_points();
int cmd_draw_point_numbers();
int cmd_delete_point_numbers();
int cmd_label_point_heights();
int cmd_label_interpolated_heights();

// The most points one relief-zufall makes.
inline constexpr int kMaxRandomPoints = 1000000;

}  // namespace ov::terrain
