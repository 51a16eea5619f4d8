#pragma once

// The abstract base of the backend clients.
class BaseApiServices
{
public:
    virtual ~BaseApiServices() = default;
};
