#include "kit/forms/ComboLookup.h"

namespace tavrin {

ComboLookup::ComboLookup(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this] { emit chaveAlterada(); });
}

ComboLookup::~ComboLookup() = default;

void ComboLookup::configurar(db::Dataset& lista, const QString& campoChave, const QString& campoLista, bool comCodigo)
{
    lista_ = &lista;
    campoChave_ = campoChave;
    campoLista_ = campoLista;
    comCodigo_ = comCodigo;
    ouvinte_ = lista.subscribe([this](db::Dataset::Event e) {
        if (e == db::Dataset::Event::Reset)
            recarregar();
    });
    recarregar();
}

void ComboLookup::recarregar()
{
    const db::Value atual = chave();
    QSignalBlocker bloqueio(this);
    clear();
    chaves_.clear();
    if (!lista_ || !lista_->active())
        return;
    const int k = lista_->fieldIndex(campoChave_);
    const int t = lista_->fieldIndex(campoLista_);
    for (int i = 0; i < lista_->recordCount(); ++i) {
        chaves_.push_back(lista_->valueAt(i, k));
        const QString texto = lista_->valueAt(i, t).asString();
        addItem(comCodigo_ ? chaves_.back().asString().trimmed() + QStringLiteral(" - ") + texto.trimmed() : texto);
    }
    definirChave(atual);
}

db::Value ComboLookup::chave() const
{
    const int i = currentIndex();
    return i >= 0 && i < int(chaves_.size()) ? chaves_[std::size_t(i)] : db::Value();
}

void ComboLookup::definirChave(const db::Value& chave)
{
    int achado = -1;
    for (std::size_t i = 0; i < chaves_.size() && !chave.isNull(); ++i)
        if (db::Value::compare(chaves_[i], chave) == 0 ||
            chaves_[i].asString().trimmed() == chave.asString().trimmed()) {
            achado = int(i);
            break;
        }
    QSignalBlocker bloqueio(this);
    setCurrentIndex(achado);
}

} // namespace tavrin
