/*
 * Builds the unit meshes in code, uploads them once and draws them as instances. The constructor
 * runs Make for each MeshId to fill a MeshData with vertices and triangle indices, then copies
 * both into buffers and records the attribute layout in one vertex array per mesh. DrawInstanced
 * refills only the instance buffer and issues the call, under whichever program the caller has
 * bound. A GL context must be current from construction to destruction.
 */
#include "engine/render/MeshLibrary.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include <epoxy/gl.h>

namespace holdout {
namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;

    // Splits the quad along a-c into triangles abc and acd, so the corners must come in order
    // around the edge.
    void Quad(unsigned a, unsigned b, unsigned c, unsigned d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
};

constexpr int Segments = 20;
constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

MeshData MakeBox() {
    MeshData m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four corners, 24 in all, because a shared corner could hold only one
    // normal and the edges would shade as if rounded.
    for (const Vec3& n : normals) {
        // Two axes spanning the face, chosen so the corners wind the same way on every face.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = glm::cross(n, u);
        const auto base = static_cast<unsigned>(m.vertices.size());
        for (const Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            m.vertices.push_back({(n + u * c.x + v * c.y) * 0.5f, n});
        }
        m.Quad(base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData MakeSphere() {
    MeshData m;
    constexpr int rings = 12;
    for (int r = 0; r <= rings; ++r) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / rings;
        // Runs to Segments inclusive, so the last column repeats the first and each row holds 21
        // vertices; the quads then need no wrap-around.
        for (int s = 0; s <= Segments; ++s) {
            const float theta = Tau * static_cast<float>(s) / Segments;
            const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    for (unsigned r = 0; r < rings; ++r) {
        for (unsigned s = 0; s < Segments; ++s) {
            // With r = 1 and s = 2, a is 23 and b, the vertex one ring below it, is 44.
            const unsigned a = r * (Segments + 1) + s;
            const unsigned b = a + Segments + 1;
            m.Quad(a, a + 1, b + 1, b);
        }
    }
    return m;
}

// A ring of side vertices from (bottomRadius at y -0.5) to (topRadius at y 0.5), then the caps.
MeshData MakeTapered(float bottomRadius, float topRadius) {
    MeshData m;
    // The height is 1, so the change in radius is also the upward tilt of the side normal: 0 for
    // the cylinder, 0.5 for the cone.
    const float slope = (bottomRadius - topRadius);
    for (int s = 0; s <= Segments; ++s) {
        const float theta = Tau * static_cast<float>(s) / Segments;
        const Vec3 radial{std::cos(theta), 0.0f, std::sin(theta)};
        const Vec3 n = glm::normalize(radial + Vec3{0.0f, slope, 0.0f});
        m.vertices.push_back({radial * bottomRadius + Vec3{0, -0.5f, 0}, n});
        m.vertices.push_back({radial * topRadius + Vec3{0, 0.5f, 0}, n});
    }
    for (unsigned s = 0; s < Segments; ++s) {
        const unsigned a = s * 2;
        m.Quad(a, a + 1, a + 3, a + 2);
    }
    for (const float y : {-0.5f, 0.5f}) {
        const float radius = y < 0.0f ? bottomRadius : topRadius;
        // The cone's tip has radius 0, where a cap would be nothing but zero-area triangles.
        if (radius <= 0.0f) {
            continue;
        }
        const Vec3 n{0.0f, y < 0.0f ? -1.0f : 1.0f, 0.0f};
        const auto centre = static_cast<unsigned>(m.vertices.size());
        m.vertices.push_back({{0.0f, y, 0.0f}, n});
        for (int s = 0; s <= Segments; ++s) {
            const float theta = Tau * static_cast<float>(s) / Segments;
            // The rim positions are repeated because the cap needs a straight up or down normal
            // instead of the side's.
            m.vertices.push_back({{std::cos(theta) * radius, y, std::sin(theta) * radius}, n});
        }
        for (unsigned s = 0; s < Segments; ++s) {
            m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
        }
    }
    return m;
}

MeshData MakePlane() {
    MeshData m;
    const Vec3 up{0, 1, 0};
    m.vertices = {{{-0.5f, 0, -0.5f}, up}, {{0.5f, 0, -0.5f}, up}, {{0.5f, 0, 0.5f}, up}, {{-0.5f, 0, 0.5f}, up}};
    m.Quad(0, 1, 2, 3);
    return m;
}

MeshData Make(MeshId id) {
    switch (id) {
    case MeshId::Box:
        return MakeBox();
    case MeshId::Sphere:
        return MakeSphere();
    case MeshId::Cylinder:
        return MakeTapered(0.5f, 0.5f);
    case MeshId::Cone:
        return MakeTapered(0.5f, 0.0f);
    case MeshId::Plane:
        return MakePlane();
    }
    return MakeBox();
}

} // namespace

MeshLibrary::MeshLibrary() {
    // The cast relies on the MeshId values running from 0 to MeshCount - 1, in step with the
    // array.
    for (int i = 0; i < MeshCount; ++i) {
        const MeshData data = Make(static_cast<MeshId>(i));
        Gpu& gpu = _meshes[static_cast<std::size_t>(i)];
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glGenBuffers(1, &gpu.instances);
        glBindVertexArray(gpu.vao);

        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));

        // Instance attributes: the model matrix's four columns, the colour, the parameters.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
        // Six Vec4 slots at offsets 0 to 80 fill locations 2 to 7, the colour being at 64, so
        // ShapeInstance must stay tightly packed and in this order.
        for (unsigned column = 0; column < 6; ++column) {
            const unsigned location = 2 + column;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                                  reinterpret_cast<void*>(sizeof(Vec4) * column));
            glVertexAttribDivisor(location, 1);
        }

        // The element buffer binding is stored in the vertex array, so it has to be made while
        // that array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<int>(data.indices.size());
        glBindVertexArray(0);
    }
}

MeshLibrary::~MeshLibrary() {
    for (Gpu& gpu : _meshes) {
        glDeleteBuffers(1, &gpu.instances);
        glDeleteBuffers(1, &gpu.indices);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteVertexArrays(1, &gpu.vao);
    }
}

void MeshLibrary::DrawInstanced(MeshId mesh, const std::vector<ShapeInstance>& instances) const {
    if (instances.empty()) {
        return;
    }
    const Gpu& gpu = _meshes[static_cast<std::size_t>(mesh)];
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    // Fresh storage on each call lets one mesh be drawn twice in a frame, as the plane is for
    // ground and shapes, without disturbing the earlier draw. The attribute pointers still hold
    // because the buffer name stays the same.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)), instances.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

} // namespace holdout
