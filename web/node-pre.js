// Programs of the web build run under node (the tests, the golden run): they see node's
// environment, as a desktop program sees its own (emscripten gives them a fixed one otherwise).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  for (var key in process.env) ENV[key] = process.env[key];
});
