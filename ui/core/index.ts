// The document core: pure, DOM-free, loadable in Node.
export {};
