import { installHostDropLayer } from './main/drop';
import { startPage } from './main/startup';
import './project';
import { provideImageIntake } from './pages/image-intake';

installHostDropLayer();
provideImageIntake();
void startPage(document.getElementById('app')!);
