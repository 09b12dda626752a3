#pragma once

// The pen whose colour is the vector editor's colour of standard objects;
// the pens page and the view page both show it.
inline constexpr int DefaultPen = 1;
