#pragma once
// The rows of one TBREL01 report code being built in memory: found by a key
// of their own, summed into, and written in insertion order. gravar()
// replaces the operator's rows of the code, and only those, in one
// transaction, so a rerun never adds to an earlier run and another
// operator's rows stay.
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tavrin {

class LinhasRel01 {
public:
    using Linha = std::map<QString, db::Value>;

    int achar(const QString& chave) const { return indice_.value(chave, -1); }
    Linha& inserir(const QString& chave)
    {
        indice_.insert(chave, int(linhas_.size()));
        linhas_.emplace_back();
        return linhas_.back();
    }
    // The row of the key, inserted empty when missing.
    Linha& obter(const QString& chave, bool* nova = nullptr)
    {
        const int i = achar(chave);
        if (nova)
            *nova = i < 0;
        return i >= 0 ? linhas_[size_t(i)] : inserir(chave);
    }
    Linha& operator[](int i) { return linhas_[size_t(i)]; }
    int tamanho() const { return int(linhas_.size()); }
    static void somar(Linha& l, const QString& coluna, Currency v) { l[coluna] = l[coluna].asCurrency() + v; }

    void gravar(db::Database& banco, const QString& rel, const QString& operador) const
    {
        gravarEm(banco, QStringLiteral("TBREL01"), QStringLiteral("REL"), rel, operador);
    }
    // The same rows in another report table of the same shape (tbRel_Contabil,
    // whose code column is RELATORIO).
    void gravarEm(db::Database& banco, const QString& tabela, const QString& colunaCodigo, const db::Value& codigo,
                  const QString& operador) const
    {
        banco.atomically([&](db::Transaction& t) {
            banco.execute(
                QStringLiteral("delete from %1 where %2 = :rel and OPERADOR = :operador").arg(tabela, colunaCodigo),
                {{"rel", codigo}, {"operador", operador}}, &t);
            for (const Linha& l : linhas_) {
                QStringList colunas{colunaCodigo, QStringLiteral("OPERADOR")};
                QStringList marcas{QStringLiteral(":REL_"), QStringLiteral(":OPERADOR_")};
                db::Params p{{QStringLiteral("REL_"), codigo}, {QStringLiteral("OPERADOR_"), operador}};
                for (const auto& [coluna, valor] : l) {
                    colunas << coluna;
                    marcas << QLatin1Char(':') + coluna;
                    p.emplace_back(coluna, valor);
                }
                banco.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                              p, &t);
            }
        });
    }

private:
    std::vector<Linha> linhas_;
    QHash<QString, int> indice_;
};

} // namespace tavrin
