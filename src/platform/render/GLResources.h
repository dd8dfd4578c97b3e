#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tw
{

class Mesh;
class RenderTexture;
class Texture;

// What the GL passes share: the GPU copies of meshes, textures and render textures (made on first
// use, again when the asset changes, and owned by the asset's GPU slot), a 1x1 white texture, an
// empty vertex array, the built-in quads, and streamed vertex buffers. Instance attributes 3 to 6
// of every mesh's vertex array read the model matrix by columns from the bound array buffer.
// Needs the GL context current; must be destroyed before it.
class GLResources
{
public:
    // Vertex attributes 3 to 3 + INSTANCE_ATTRIBUTES - 1 read per instance.
    static constexpr unsigned INSTANCE_ATTRIBUTES = 4;

    GLResources();
    ~GLResources();
    GLResources(const GLResources&) = delete;
    GLResources& operator=(const GLResources&) = delete;

    // The mesh's vertex array, uploaded when it is new or changed.
    unsigned MeshVao(const Mesh& mesh);
    // Binds the texture (the white one when null or empty) to the unit, uploading it first when
    // needed; leaves that unit active.
    void BindTexture(const Texture* texture, int unit);
    // The framebuffer of a render texture (0 for the screen), made when it is new or resized. May
    // run while a camera draws: leaves the bindings as it found them.
    unsigned TargetFbo(const RenderTexture* target);
    // The colour texture of a render texture (made first when needed).
    unsigned TargetTexture(const RenderTexture& target);

    // Streams `data` into `buffer` (bound to GL_ARRAY_BUFFER afterwards), growing its storage
    // when needed and orphaning it so the driver need not wait for draws still reading it.
    static void Upload(unsigned buffer, const std::vector<float>& data, std::size_t& capacity);
    // The shared instance buffer: a pass uploads its plan's instances, then draws ranges of them.
    void UploadInstances(const std::vector<float>& instances);
    // Draws `count` instances of the mesh from `firstInstance` of the uploaded instances, with
    // whichever program is in use; returns the mesh's index count.
    int DrawInstances(const Mesh& mesh, int firstInstance, int count);

    unsigned WhiteTexture() const { return m_whiteTexture; }
    unsigned EmptyVao() const { return m_emptyVao; }
    const Mesh& Quad() const { return *m_quad; }
    // Corners at (+-1, +-1), for spheres drawn exactly.
    const Mesh& SphereSquare() const { return *m_sphereSquare; }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    unsigned m_whiteTexture = 0;
    unsigned m_emptyVao = 0;
    unsigned m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;
    std::shared_ptr<Mesh> m_quad;
    std::shared_ptr<Mesh> m_sphereSquare;
};

} // namespace tw
