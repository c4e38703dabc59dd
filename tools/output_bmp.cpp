#include "tools/output.h"

bool EncodeBmp(const Raster&, bool, std::vector<BYTE>&, std::string& error) {
  error = "bitmap output is not available in this build";
  return false;
}
