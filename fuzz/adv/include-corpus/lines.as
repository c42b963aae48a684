#include "a.as"
  #include	"b.as"
void main() {}
#include "open
