// Synthetic features for the coordinate-system tests: records with just the fields the
// datum commands read, appended to a store as measured features.
#pragma once
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/vec3.h"

namespace pcstest {

// Builds synthetic features and appends them to a store. Each builder allocates a record, sets its
// kind, plane code, geometry and location, and hands it to Add, which gives it the creation code
// 'M' unless one is already set, takes the next feature number and returns what the store's
// AddFeature returns. Numbers are taken in the order of the calls, so a test that refers to a
// feature by number, or as the last one, depends on that order.
inline ent_tp* Add(FeatureStore& store, ent_tp* f)
{
    f->m_creationCode = f->m_creationCode ? f->m_creationCode : 'M';
    f->m_featureNumber = store.TakeNextFeatureNumber();
    return store.AddFeature(f);
}

/// A point probed with the direction code, at p (both machine positions).
inline ent_tp* Point(FeatureStore& store, Vec3 p, char code)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Point;
    f->m_planeCode = code;
    p.ToArray(f->m_geometry.point.position);
    p.ToArray(f->m_geometry.point.position2);
    p.ToArray(f->m_location);
    return Add(store, f);
}

inline ent_tp* Plane(FeatureStore& store, Vec3 point, Vec3 normal)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Plane;
    f->m_planeCode = '5';
    point.ToArray(f->m_geometry.plane.point);
    Unit(normal).ToArray(f->m_geometry.plane.normal);
    point.ToArray(f->m_location);
    return Add(store, f);
}

inline ent_tp* Circle(FeatureStore& store, Vec3 centre, char planeCode, double radius = 0.5)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Circle;
    f->m_planeCode = planeCode;
    centre.ToArray(f->m_geometry.circle.centre);
    centre.ToArray(f->m_location);
    f->m_geometry.circle.radius = radius;
    f->m_geometry.circle.sizeMode = '2';
    return Add(store, f);
}

inline ent_tp* Sphere(FeatureStore& store, Vec3 centre, double radius = 0.5)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Sphere;
    f->m_planeCode = '5';
    centre.ToArray(f->m_geometry.sphere.centre);
    centre.ToArray(f->m_location);
    f->m_geometry.sphere.radius = radius;
    return Add(store, f);
}

inline ent_tp* Line(FeatureStore& store, Vec3 a, Vec3 b, char planeCode)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Line;
    f->m_planeCode = planeCode;
    a.ToArray(f->m_geometry.line.start);
    b.ToArray(f->m_geometry.line.end);
    // A line's location is its start point a, not its midpoint, so swapping a and b moves the
    // location as well as reversing the line.
    a.ToArray(f->m_location);
    return Add(store, f);
}

} // namespace pcstest
