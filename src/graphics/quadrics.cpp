/*
 * Tessellates shapes around the z axis with immediate-mode OpenGL calls, so a GL context must be
 * current and no glBegin may be open on entry. Each function first raises its counts to a workable
 * minimum, then steps through rings or bands and the angles around them. Fill emits quad strips
 * with normals. The line branches of the cylinder and the sphere return before any normal is set,
 * while the disk sets its normal in both styles.
 */
#include "graphics/quadrics.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

} // namespace

void DrawCylinder(double base, double top, double height, int slices, int stacks, QuadricStyle style)
{
    // Three slices are the fewest that enclose an area, and the counts are divisors below, so zero
    // must not get through.
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 1);
    // The side normal leans by the slope of the cone.
    const double len = std::hypot(height, base - top);
    // Base 1, top 0 and height 1 give nz = nxy = 0.707, a normal leaning 45 degrees upwards. Equal
    // radii give nz = 0, a purely radial normal, which is also the fallback when len is 0.
    const double nz = len > 0 ? (base - top) / len : 0.0;
    const double nxy = len > 0 ? height / len : 1.0;
    if (style == QuadricStyle::Line) {
        for (int j = 0; j <= stacks; ++j) {
            const double z = height * j / stacks;
            const double r = base + (top - base) * j / stacks;
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < slices; ++i) {
                const double a = kTwoPi * i / slices;
                glVertex3d(r * std::cos(a), r * std::sin(a), z);
            }
            glEnd();
        }
        glBegin(GL_LINES);
        for (int i = 0; i < slices; ++i) {
            const double a = kTwoPi * i / slices;
            glVertex3d(base * std::cos(a), base * std::sin(a), 0.0);
            glVertex3d(top * std::cos(a), top * std::sin(a), height);
        }
        glEnd();
        return;
    }
    for (int j = 0; j < stacks; ++j) {
        const double z0 = height * j / stacks, z1 = height * (j + 1) / stacks;
        const double r0 = base + (top - base) * j / stacks, r1 = base + (top - base) * (j + 1) / stacks;
        glBegin(GL_QUAD_STRIP);
        // Runs up to and including slices, so that the last vertex pair repeats the first angle
        // and closes the strip. The line loops above close themselves and stop one short.
        for (int i = 0; i <= slices; ++i) {
            const double a = kTwoPi * i / slices;
            const double c = std::cos(a), s = std::sin(a);
            glNormal3d(c * nxy, s * nxy, nz);
            // The upper vertex comes before the lower one, which winds the quads counter-clockwise
            // seen from outside for a positive height, GL's default front face.
            glVertex3d(r1 * c, r1 * s, z1);
            glVertex3d(r0 * c, r0 * s, z0);
        }
        glEnd();
    }
}

void DrawSphere(double radius, int slices, int stacks, QuadricStyle style)
{
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    if (style == QuadricStyle::Line) {
        // The rings at j = 0 and j = stacks would shrink to the poles, so they are skipped: 4
        // stacks give rings at 45, 90 and 135 degrees from +z.
        for (int j = 1; j < stacks; ++j) {
            const double phi = std::numbers::pi * j / stacks;
            const double z = radius * std::cos(phi), r = radius * std::sin(phi);
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < slices; ++i) {
                const double a = kTwoPi * i / slices;
                glVertex3d(r * std::cos(a), r * std::sin(a), z);
            }
            glEnd();
        }
        for (int i = 0; i < slices; ++i) {
            const double a = kTwoPi * i / slices;
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j <= stacks; ++j) {
                const double phi = std::numbers::pi * j / stacks;
                glVertex3d(radius * std::sin(phi) * std::cos(a), radius * std::sin(phi) * std::sin(a),
                           radius * std::cos(phi));
            }
            glEnd();
        }
        return;
    }
    for (int j = 0; j < stacks; ++j) {
        const double p0 = std::numbers::pi * j / stacks, p1 = std::numbers::pi * (j + 1) / stacks;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const double a = kTwoPi * i / slices;
            const double c = std::cos(a), s = std::sin(a);
            // A sphere's unit normal is the vertex position divided by the radius. It must be set
            // before its vertex, because glVertex takes the normal current at that moment.
            glNormal3d(std::sin(p0) * c, std::sin(p0) * s, std::cos(p0));
            glVertex3d(radius * std::sin(p0) * c, radius * std::sin(p0) * s, radius * std::cos(p0));
            glNormal3d(std::sin(p1) * c, std::sin(p1) * s, std::cos(p1));
            glVertex3d(radius * std::sin(p1) * c, radius * std::sin(p1) * s, radius * std::cos(p1));
        }
        glEnd();
    }
}

void DrawDisk(double inner, double outer, int slices, int loops, QuadricStyle style)
{
    slices = std::max(slices, 3);
    loops = std::max(loops, 1);
    glNormal3d(0, 0, 1);
    for (int j = 0; j < loops; ++j) {
        const double r0 = inner + (outer - inner) * j / loops, r1 = inner + (outer - inner) * (j + 1) / loops;
        glBegin(style == QuadricStyle::Line ? GL_LINE_LOOP : GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const double a = kTwoPi * i / slices;
            // Fill pairs an inner and an outer vertex at each angle, while Line follows the outer
            // radius of each band: inner 1, outer 3 and 2 loops draw circles at 2 and 3.
            if (style == QuadricStyle::Fill)
                glVertex3d(r0 * std::cos(a), r0 * std::sin(a), 0.0);
            glVertex3d(r1 * std::cos(a), r1 * std::sin(a), 0.0);
        }
        glEnd();
    }
}
