#pragma once

namespace holdout {

// Enough to declare a type's `static void Describe(TypeBuilder<T>&)`. The builder, and the JSON library
// behind it, is needed only where Describe is defined (the type's source file), so headers include this.
template <typename T> class TypeBuilder;

} // namespace holdout
