#include <SparrowickRSkill/RSkillEntry.hpp>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return SparrowickRSkill::RSkillEntry::run(arguments, Platform::Foundation::Bundle::main());
}
