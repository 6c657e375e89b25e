// Cylinders, spheres and disks as GL immediate-mode strips, in place of GLU's quadrics:
// the same tessellation (z along the axis, smooth normals), emitted as plain quad strips
// and triangle fans so they compile into display lists that draw and pick safely.
#pragma once

enum class QuadricStyle { Fill, Line };

/// From radius `base` at z = 0 to `top` at z = height around the z axis.
void DrawCylinder(double base, double top, double height, int slices, int stacks, QuadricStyle style);
/// Centred on the origin.
void DrawSphere(double radius, int slices, int stacks, QuadricStyle style);
/// In the z = 0 plane, facing +z.
void DrawDisk(double inner, double outer, int slices, int loops, QuadricStyle style);
