#pragma once
// The packer's commands. Each takes the arguments after its name and returns
// the process exit code: 0 done, 1 the input was checked and found wrong
// (verify), 2 a refusal or usage error.
#include <string>
#include <vector>

namespace sfx::packer {

using Args = std::vector<std::string>;

int CommandBuild(const Args& args);
int CommandVerify(const Args& args);
int CommandInfo(const Args& args);
int CommandExtract(const Args& args);
int CommandList(const Args& args);

}  // namespace sfx::packer
