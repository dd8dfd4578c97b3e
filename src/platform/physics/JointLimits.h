#pragma once

namespace tw
{

template <typename T> class TypeDescriptor;

// Angular limits of a hinge, in degrees about its axis (content: {"min": -30, "max": 30}).
struct JointLimits
{
    float min = 0.0f;
    float max = 0.0f;

    template <typename D> static void Describe(D& d)
    {
        d.Field("min", &JointLimits::min);
        d.Field("max", &JointLimits::max);
    }
};

// One symmetric limit of a configurable joint: metres for linear axes, degrees for angular ones
// (content: {"limit": 2}).
struct SoftJointLimit
{
    float limit = 0.0f;

    template <typename D> static void Describe(D& d) { d.Field("limit", &SoftJointLimit::limit); }
};

} // namespace tw
