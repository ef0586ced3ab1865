// Ormix barcode reading and writing in WebAssembly.
import createOrmixModule from './ormix-wasm.mjs';
import { makeApi } from './core.mjs';

export const { readBarcodes, writeBarcode, version, ready } = makeApi(
  createOrmixModule, new URL('./ormix-wasm.wasm', import.meta.url));
