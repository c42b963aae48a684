// Any bytes as the body of a compile request: the reader takes nothing past the body, and what
// it reads is the request those bytes encode, byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "source/adv/compile/CompileMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::optional<adv::CompileRequest> request = adv::ParseCompileRequest(body);
    if (!request) return 0;
    const std::string text = request->kind == adv::CompileRequestKind::Scene ? adv::SceneRequestText(request->sections)
                                                                             : adv::CodeRequestText(request->code);
    const std::string message = adv::CompileMessage(text, request->budgetMilliseconds);
    if (message.substr(adv::kCompileHeaderBytes) != body) std::abort();
    if (adv::CompileMessageLength(reinterpret_cast<const unsigned char*>(message.data())) != body.size()) std::abort();
    return 0;
}
