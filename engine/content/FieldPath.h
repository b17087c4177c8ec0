#pragma once

#include <cstddef>
#include <string>

namespace holdout {

// Where a value sits inside a field: "_points" or "_points[2]". Spelled out only when an error needs it,
// so resolving a list of references on every instantiation builds no strings.
class FieldPath {
public:
    explicit FieldPath(const std::string& field) : _field(&field) {}
    FieldPath(const FieldPath& list, std::size_t index) : _list(&list), _index(index) {}

    std::string Text() const { return _list != nullptr ? _list->Text() + "[" + std::to_string(_index) + "]" : *_field; }

private:
    const std::string* _field = nullptr;
    const FieldPath* _list = nullptr;
    std::size_t _index = 0;
};

} // namespace holdout
