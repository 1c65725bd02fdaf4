// The year's check through the save rules: every row of every table the
// rules name, run through the table the windows and the import read.
#include "ConferenciaAnoInterno.h"

#include "db/Database.h"
#include "db/Query.h"
#include "execution/TabelaRegrasGravacao.h"

#include <vector>

namespace tavrin::gerador::conferencia {

// Every row of every table the save rules name, through the same table of
// rules the windows and the month's import read: a generated row is one a
// user could have saved. The failure names the row by its first column.
void conferirRegrasGravacao(db::Database& banco, int ano, Falhas& falha)
{
    const std::vector<regras::RegraGravacao>& todas = regras::tabelaRegrasGravacao();
    QStringList tabelas;
    for (const regras::RegraGravacao& r : todas)
        if (!tabelas.contains(r.tabela, Qt::CaseInsensitive))
            tabelas << r.tabela;
    // One read transaction and one memory for the whole walk: a year's rows
    // ask the same accounts and units again and again.
    db::Transaction leitura(banco, db::TransactionOptions::readOnlyCommitted());
    regras::MemoriaRegras memoria;
    regras::ContextoRegra contexto{banco, &leitura, ano, 0, QString()};
    contexto.memoria = &memoria;
    for (const QString& tabela : tabelas) {
        db::Cursor cursor(banco, QStringLiteral("select * from ") + tabela);
        const std::vector<db::Column>& colunas = cursor.columns();
        const int colMmaa = cursor.fieldIndex(QStringLiteral("MMAA"));
        db::Params campos;
        for (std::vector<db::Value> linha; cursor.fetch(linha);) {
            campos.clear();
            for (std::size_t i = 0; i < colunas.size(); ++i)
                campos.emplace_back(colunas[i].name, std::move(linha[i]));
            contexto.mes = colMmaa >= 0 ? campos[std::size_t(colMmaa)].second.asString().left(2).toInt() : 0;
            const regras::LinhaRegra linhaRegra(campos);
            if (auto f = regras::conferirRegras(todas, tabela, contexto, linhaRegra))
                falha(f->regra, QStringLiteral("%1 %2 %3: regra %4 (%5 '%6'): %7")
                                    .arg(tabela, campos.front().first, campos.front().second.asString(), f->regra,
                                         f->coluna, f->valor, QString(f->mensagem).replace(u'\r', u' ')));
        }
    }
}

} // namespace tavrin::gerador::conferencia
