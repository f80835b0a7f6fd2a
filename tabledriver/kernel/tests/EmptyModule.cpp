// A storage module that offers none of the driver functions.
int ovKbxEmptyModuleMarker = 0;
