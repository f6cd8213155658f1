// Placeholder bodies until the reader lands: nothing is registered or built.
#include "creatures/BuffCreater.h"

namespace game {

std::string_view BuffCreater::NameOf(const IBuff& buff) { return NameOf(std::type_index(typeid(buff))); }
std::string_view BuffCreater::NameOf(std::type_index) { return {}; }
bool BuffCreater::IsRegistered(std::string_view) { return false; }
void BuffCreater::RegisterConstructor(std::string, std::type_index, std::vector<BuffParam>, Factory) {}
std::unique_ptr<IBuff> BuffCreater::Create(std::string_view) { return nullptr; }
void BuffCreater::LogWrongKind(std::string_view) {}

}  // namespace game
