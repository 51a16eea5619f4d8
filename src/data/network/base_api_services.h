#pragma once

// The base of the backend client that carries the session. It declares nothing: the
// client's calls are its own.
class BaseApiServices
{
};
