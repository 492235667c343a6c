#pragma once
// The publisher services keep their shared values in statics, as their callers expect. A new
// runtime in the same process (tests, tools) starts them from scratch with this.
namespace publisher {

void reset_run_state();

}  // namespace publisher
