/*
 * Reports the filter's tag ids as references to ITagData records, for example under the path
 * "_tagConsumerData._targetTagIds".
 */
#include "idle/TagConsumerData.h"

#include "idle/TagData.h"

namespace Ticwork {

void TagConsumerData::DeclareGuidReferences(const std::string& field, GuidReferences& references) const {
    references.Add(field + "._targetTagIds", _targetTagIds, GuidReferenceAttribute({Engine::Types::Of<ITagData>()}));
}

} // namespace Ticwork
