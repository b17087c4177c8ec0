// Keeps a layer's library target valid while the layer has no sources of its own yet.
