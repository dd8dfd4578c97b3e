/*
 * Folds vertices into per-axis minimum and maximum corners, from which the header's templates size
 * and centre a box.
 */
#include "util/MeshExtension.h"

#include <algorithm>

namespace tw
{

bool MeshExtension::VertexBounds(std::span<const Vector3> vertices, Vector3& min, Vector3& max)
{
    if (vertices.empty())
    {
        return false;
    }
    // Starting from a real vertex, not zero, keeps the origin out: x values 3 and 5 give 3 to 5.
    Vector3 lo = vertices.front();
    Vector3 hi = vertices.front();
    for (const Vector3& v : vertices)
    {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    min = lo;
    max = hi;
    return true;
}

} // namespace tw
