export type {
  BarcodeFormat, Binarizer, EanAddOnMode, TextMode, ReaderOptions, Point, Position, ReadError, ReadResult,
  ReadInput,
} from './ormix.js';
export { readBarcodes, version, ready } from './ormix.js';
