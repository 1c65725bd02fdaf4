#pragma once
// The logic of TFrmSelecaoGenerica, the multi-purpose code picker: the list
// of each mode (1 managing units, 2 retention types, 3 MSC power types,
// 4 people creditors, 5 all creditors), its searches and orders, and the
// answer left in CodigosSelecionados.
//
//   SelecaoGenerica s(banco, 1);  s.carregar();
//   std::optional<QString> r = s.respostaOk({0, 2});    // " '201001' , '201003' "
#include "db/Dataset.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

class SelecaoGenerica {
public:
    SelecaoGenerica(db::Database& banco, int modo);

    int modo() const { return modo_; }
    QString titulo() const;
    QString legendaDescricao() const;
    QString legendaCodigo() const;
    // Modes 4 and 5 pick by a check column; the others by the grid's selection.
    bool porMarcacao() const { return modo_ >= 4; }
    db::Dataset& lista() { return lista_; }

    void carregar();
    // Reloads (modes 1, 2) or filters (4, 5) by the description or name.
    void filtrarDescricao(const QString& texto);
    // Moves to the typed code; false (with the message) when it is missing.
    bool pesquisarCodigo(const QString& codigo);
    bool pesquisarCnpj(const QString& cnpj);
    // 0 by code, 1 by description (modes 1 and 2).
    void ordenar(int ordem);
    void exibirTodos();
    // Modes 4 and 5: ticks or unticks every creditor.
    void marcarTodos(bool marcar);
    // Mode 2 takes one row: with more, the message; the caller unselects.
    bool selecaoAceita(const QList<int>& linhas) const;
    // The answer of "OK" for the grid's selected rows; nullopt (with the
    // message) when nothing is chosen.
    std::optional<QString> respostaOk(const QList<int>& linhas);
    // The answer of "Cancelar" and of the window's close button.
    QString respostaCancelar() const { return porMarcacao() ? QStringLiteral("0") : QString(); }
    // "Códigos Selecionados": what is chosen, in an information box.
    void mostrarSelecionados(const QList<int>& linhas);
    // On close: the list loses its filter and is closed.
    void fechar();

private:
    QString campoCodigo() const;
    QString campoDescricao() const;
    void recarregar(const QString& sql, const db::Params& params);

    db::Database& banco_;
    int modo_;
    db::Dataset lista_;
    QString filtro_;
    int ordem_ = 0;
};

} // namespace tavrin
