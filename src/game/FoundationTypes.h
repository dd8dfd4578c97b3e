#pragma once

namespace tw
{

// Registers the foundation's components (DontDestroyOnLoad, Timer, LoadingController, Loading,
// Loader) with the type registry so scenes and templates can name them. SceneReference, a plain
// record, needs no registration: fields of its type read it through its Describe. Idempotent.
void RegisterFoundationTypes();

} // namespace tw
