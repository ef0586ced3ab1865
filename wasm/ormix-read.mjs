// Ormix barcode reading in WebAssembly: the smaller module without the writers.
import createOrmixModule from './ormix-read-wasm.mjs';
import { makeApi } from './core.mjs';

export const { readBarcodes, version, ready } = makeApi(
  createOrmixModule, new URL('./ormix-read-wasm.wasm', import.meta.url));
