#ifndef VSTATUSINDICATORMENUINTERFACE_H
#define VSTATUSINDICATORMENUINTERFACE_H

// What the status indicator menu offers to the extensions it hosts.
class VStatusIndicatorMenuInterface
{
public:
    virtual void showStatusIndicatorMenu() = 0;
    virtual void closeMenu() = 0;

protected:
    virtual ~VStatusIndicatorMenuInterface() {}
};

#endif
