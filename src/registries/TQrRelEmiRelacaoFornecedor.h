#pragma once
// The creditor listing: every creditor ordered by name, one line each with
// the formatted CPF or CNPJ, the name and the address.
//
//   TQrRelEmiRelacaoFornecedor rel;  rel.setRows(consultaRelacaoFornecedores(banco));
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

std::shared_ptr<const report::RowSource> consultaRelacaoFornecedores(db::Database& banco);

// "RUA A, 10 / SOUSA - PB"
QString enderecoRelacaoFornecedor(const QString& rua, const QString& numero, const QString& cidade, const QString& uf);

class TQrRelEmiRelacaoFornecedor : public report::FramedReport {
public:
    TQrRelEmiRelacaoFornecedor();

private:
    struct Col {
        static constexpr double documento = 0, nome = 40, endereco = 115;
    };
};

} // namespace tavrin
